// Anchor of the ZqClientCore library; the client's core classes sit beside it.
namespace ZqClientCore {
int LibraryAnchor = 0;
}
