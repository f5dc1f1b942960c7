#!/bin/sh
# Runs a script that the Windows front end translated on the Linux gnuplot,
# for the front end's tests under wine, which start it in the tmp folder
# with the script's name: the Windows paths of the script as the Unix paths
# they stand for under wine (C: the prefix's drive_c, Z: the root), and the
# screen terminal, which the Linux gnuplot lacks, as "unknown". Wine waits
# for no Unix program, so the status goes last into "linux-gnuplot.status".
sed -e 's|^set term windows\r$|set terminal unknown|' \
    -e 's|"data.dat"|"Data.dat"|' -e "s|\"[Cc]:/|\"$WINEPREFIX/drive_c/|g" -e 's|"[Zz]:/|"/|g' "$1" >linux.plt
/usr/bin/gnuplot linux.plt </dev/null >linux-gnuplot.out 2>&1
echo $? >linux-gnuplot.part
mv linux-gnuplot.part linux-gnuplot.status
