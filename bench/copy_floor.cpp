// copy_floor IN OUT: writes the bytes of IN to OUT, 64 KiB at a time, and
// nothing else. What reading a file and writing one of the same size costs:
// the floor for the solution conversion.
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const int in = open(argv[1], O_RDONLY);
    const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) return 1;
    static char buffer[64 * 1024];
    for (ssize_t got; (got = read(in, buffer, sizeof buffer)) != 0;)
        if (got < 0 || write(out, buffer, static_cast<size_t>(got)) != got) return 1;
    return close(out) == 0 ? 0 : 1;
}
