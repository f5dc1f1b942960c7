/* A plain hand-written C pass over an instance file and its solution: the
   header's numbers, every node's coordinates and demand, every customer of
   every route, read with fgets, strtol and strtod into arrays; nothing
   checked. What reading the two files costs at the least. */
#include "instance_pass.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { MaxNodes = 100000 };

static double X[MaxNodes], Y[MaxNodes];
static long Demand[MaxNodes], Visits[MaxNodes];

static long HeaderValue(const char* line) {
    const char* colon = strchr(line, ':');
    return colon ? strtol(colon + 1, NULL, 10) : 0;
}

double ReadInstanceAndSolution(const char* instance, const char* solution) {
    static char line[1 << 16];
    FILE* in = fopen(instance, "rb");
    if (!in) return -1;
    long dimension = 0, capacity = 0, count = 0;
    int section = 0; /* 1 coordinates, 2 demands, 3 depots */
    while (fgets(line, sizeof line, in)) {
        char* end = line;
        if (line[0] >= '0' && line[0] <= '9') {
            const long node = strtol(line, &end, 10);
            if (node < 1 || node >= MaxNodes) continue;
            if (section == 1) {
                X[node] = strtod(end, &end);
                Y[node] = strtod(end, &end);
            } else if (section == 2) {
                Demand[node] = strtol(end, &end, 10);
            }
            ++count;
        } else if (strncmp(line, "DIMENSION", 9) == 0) {
            dimension = HeaderValue(line);
        } else if (strncmp(line, "CAPACITY", 8) == 0) {
            capacity = HeaderValue(line);
        } else if (strncmp(line, "NODE_COORD_SECTION", 18) == 0) {
            section = 1;
        } else if (strncmp(line, "DEMAND_SECTION", 14) == 0) {
            section = 2;
        } else if (strncmp(line, "DEPOT_SECTION", 13) == 0) {
            section = 3;
        }
    }
    fclose(in);
    in = fopen(solution, "rb");
    if (!in) return -1;
    long visits = 0;
    while (fgets(line, sizeof line, in)) {
        if (strncmp(line, "Route", 5) != 0) continue;
        char* next = strchr(line, ':');
        if (!next) continue;
        ++next;
        for (;;) {
            char* end;
            const long customer = strtol(next, &end, 10);
            if (end == next) break;
            if (customer >= 0 && customer < MaxNodes) ++Visits[customer];
            ++visits;
            next = end;
        }
    }
    fclose(in);
    return (double)(dimension + capacity + count + visits) + X[dimension] + Y[dimension] +
           (double)Demand[dimension] + (double)Visits[1];
}
