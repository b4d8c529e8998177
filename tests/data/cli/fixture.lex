#LID 24941
the
quick
brown
fox
jumps
over
lazy
dog
a
an
and
is
in
word
words
world
hello
help
held
hell
well
known
text
check
checks
page
pages
read
reader
Paris
café
naïve
zebra
teh	athe
recieve	creceive
