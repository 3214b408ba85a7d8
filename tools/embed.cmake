# Turns a text file into a C++ raw-string include.
file(READ ${IN} content)
set(delim "BSCENE")
file(WRITE ${OUT} "R\"${delim}(${content})${delim}\"")
