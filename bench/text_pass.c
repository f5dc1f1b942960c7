/* text_pass IN OUT: a plain hand-written C pass over a solution file: the
   first two words of each line written as they are, a blank between them and
   CR LF after them, with no number read. What a conversion that knows
   nothing of numbers costs. */
#include <stdio.h>

static int IsBlank(int c) {
    return c <= ' ';
}

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    FILE* in = fopen(argv[1], "rb");
    FILE* out = fopen(argv[2], "wb");
    if (!in || !out) return 1;
    static char inBuffer[64 * 1024], outBuffer[64 * 1024];
    setvbuf(in, inBuffer, _IOFBF, sizeof inBuffer);
    setvbuf(out, outBuffer, _IOFBF, sizeof outBuffer);
    int c = getc_unlocked(in);
    while (c != EOF) {
        for (int word = 0; word < 2; ++word) {
            while (c != EOF && IsBlank(c))
                c = getc_unlocked(in);
            if (word == 1) putc_unlocked(' ', out);
            for (; c != EOF && !IsBlank(c); c = getc_unlocked(in))
                putc_unlocked(c, out);
        }
        while (c != EOF && c != '\n')
            c = getc_unlocked(in);
        if (c == '\n') c = getc_unlocked(in);
        putc_unlocked('\r', out);
        putc_unlocked('\n', out);
    }
    return fclose(out) == 0 ? 0 : 1;
}
