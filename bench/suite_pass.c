/* suite_pass DIR OUT: a plain hand-written C pass over a suite's runs: every
   solutions/<instance>/ folder listed, every file in it (solutions and run
   records) read with getc, its numbers read as integers and summed, one
   line per file written. What reading the report's files costs without
   checking anything. */
#include <dirent.h>
#include <stdio.h>
#include <string.h>

static long long ReadNumbers(const char* path) {
    FILE* in = fopen(path, "rb");
    if (!in) return -1;
    static char buffer[64 * 1024];
    setvbuf(in, buffer, _IOFBF, sizeof buffer);
    long long sum = 0, number = 0;
    int inNumber = 0, c;
    while ((c = getc_unlocked(in)) != EOF) {
        if (c >= '0' && c <= '9') {
            number = number * 10 + (c - '0');
            inNumber = 1;
        } else if (inNumber) {
            sum += number;
            number = 0;
            inNumber = 0;
        }
    }
    fclose(in);
    return sum + number;
}

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    char path[4096];
    snprintf(path, sizeof path, "%s/solutions", argv[1]);
    DIR* solutions = opendir(path);
    FILE* out = fopen(argv[2], "wb");
    if (!solutions || !out) return 1;
    struct dirent* instance;
    while ((instance = readdir(solutions)) != NULL) {
        if (instance->d_name[0] == '.') continue;
        char folder[4608];
        snprintf(folder, sizeof folder, "%s/%s", path, instance->d_name);
        DIR* runs = opendir(folder);
        if (!runs) continue;
        struct dirent* run;
        while ((run = readdir(runs)) != NULL) {
            if (run->d_name[0] == '.') continue;
            char file[5120];
            snprintf(file, sizeof file, "%s/%s", folder, run->d_name);
            fprintf(out, "%s,%s,%lld\n", instance->d_name, run->d_name, ReadNumbers(file));
        }
        closedir(runs);
    }
    closedir(solutions);
    return fclose(out) == 0 ? 0 : 1;
}
