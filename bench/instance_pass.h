/* instance_pass.c's one function, for C and C++. */
#ifndef GENINST_BENCH_INSTANCE_PASS_H
#define GENINST_BENCH_INSTANCE_PASS_H

#ifdef __cplusplus
extern "C" {
#endif

/* Reads the CVRP file at `instance` and the CVRPLIB routes at `solution`;
   returns the sum of everything read (to be used), or -1 when a file does
   not open. */
double ReadInstanceAndSolution(const char* instance, const char* solution);

#ifdef __cplusplus
}
#endif

#endif
