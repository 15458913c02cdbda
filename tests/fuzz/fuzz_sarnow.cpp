// The advertising link's receive path: the length-prefixed TCP stream split into
// frames, each frame's wire head checked and its reply handler run, with the
// callback reading every byte of what is delivered. One fresh link per input,
// so that a finding does not depend on what earlier inputs left behind.

#include "fuzzsupport.h"

#include "sarnow.h"

namespace {

class FuzzLink : public Sarnow
{
public:
    using Sarnow::HandleFrame;
    using Sarnow::Sarnow;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        FuzzLink link;
        link.SetCallBack(fuzz::Context(), &fuzz::LinkCallback);
        link.ISetLoginUserId(QStringLiteral("100200"));
        fuzz::ForEachStreamFrame(fuzz::Bytes(data, size),
                                 [&link](const QByteArray &payload) { link.HandleFrame(payload); });
    }
    fuzz::Settle();
    return 0;
}
