// Records how it was started, then runs until it is told to end.
//
// The arguments go to "<program file>.args" beside the program: the count on
// the first line, then one argument per line, so an empty argument shows.
#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    const std::string record = std::string(argv[0]) + ".args";
    const std::string partial = record + ".part";
    if (FILE *file = std::fopen(partial.c_str(), "w")) {
        std::fprintf(file, "%d\n", argc - 1);
        for (int i = 1; i < argc; ++i)
            std::fprintf(file, "%s\n", argv[i]);
        std::fclose(file);
        // Readers see the whole record or none.
        std::rename(partial.c_str(), record.c_str());
    }
    for (;;)
        pause();
}
