// ZqBrimle: the room client of one Brimle room, started by ZqClient with 21
// arguments.

#include "ui/brimleapp.h"

int main(int argc, char *argv[])
{
    return BrimleApp::Run(argc, argv);
}
