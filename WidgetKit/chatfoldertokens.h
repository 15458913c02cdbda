#pragma once

/**
 * @brief The two folder tokens of chat markup. Sent and stored message text
 * names pictures and faces through them instead of local folders, so that a
 * message shows on every machine; both clients use the same two texts,
 * compared case-sensitively.
 */
namespace ChatFolderTokens {

/** @brief Stands for the user's "Images" folder (shown picture copies). */
inline constexpr const char kPictureFolder[] =
    "$4EBDDF78ACAD4BCBBB8D5946E54EC142A28349A78D78424190F51C38349B820C@";
/** @brief Stands for the application's face folder. */
inline constexpr const char kFaceFolder[] =
    "$E11D2F81BD0E4577872325A102FDABF233090A0F283B4235B45438CD49101365@";
/** @brief Length of each token. */
inline constexpr int kTokenLength = 66;

static_assert(sizeof(kPictureFolder) == kTokenLength + 1, "picture-folder token is 66 characters");
static_assert(sizeof(kFaceFolder) == kTokenLength + 1, "face-folder token is 66 characters");

} // namespace ChatFolderTokens
