# Turns a text file into a C++ raw-string include.
file(READ ${IN} content)
set(delim "BISTRO_SCENE_EMBED")
file(WRITE ${OUT} "R\"${delim}(${content})${delim}\"")
