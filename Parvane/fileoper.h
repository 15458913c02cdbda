#pragma once

#include "digestbehind.h"
#include "md5.h"
#include "parvanerecords.h"

#include <QString>

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

class CPartialFile;

/** @brief Largest piece of a file on the file-server path. */
constexpr int kFilePieceSize = 10240;
/** @brief Positions on the file-server wire are 32-bit signed. */
constexpr qint64 kMaxServerFileSize = 0x7FFFFFFF;

/**
 * @brief True for a plain file name: not empty, not "." or "..", and free of
 * separators and NUL. Names from the server or a record become paths only so.
 */
bool IsPlainFileName(const QByteArray &name);

/**
 * @brief One open file of a reader or writer. A file being written goes
 * under a temporary name until Commit() gives it its own.
 */
class FileHandle
{
public:
    FileHandle();
    ~FileHandle();
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;

    /** @brief Takes folder, name and length (texts cut to 255 bytes). */
    void Set(const char *folder, const char *name, int total);
    /**
     * @brief Opens "folder/name": for reading, or for writing a new file
     * under a temporary name beside it (never appended to). False for a name
     * that is not plain, a path over 255 bytes, or one that leads out of the folder.
     */
    bool Open(bool forReading);
    /** @brief Writes @p length bytes at @p offset, where writing stopped; the count written, 0 without a
     * file. */
    int Write(const char *data, int offset, int length);
    /** @brief Reads up to @p length bytes at @p offset; the count read. */
    int Read(char *data, int offset, int length);
    /** @brief As Read(), without counting the bytes as done (a piece read ahead). */
    int ReadAhead(char *data, int offset, int length);
    /** @brief A written file takes its own name; false when that fails (or nothing is being written). */
    bool Commit();
    /** @brief Closes the file; a written file that was not committed is dropped. */
    void Close();

    FILE *stream = nullptr;             // reading
    std::unique_ptr<CPartialFile> part; // writing
    char folder[256] = {};
    char name[256] = {};
    int total = 0;
    int done = 0;
};

/** @brief Reads a file for an upload, one piece at a time, and keeps its send record. */
class CSendFileOper
{
public:
    CSendFileOper() = default;
    ~CSendFileOper();
    CSendFileOper(const CSendFileOper &) = delete;
    CSendFileOper &operator=(const CSendFileOper &) = delete;

    eMSGRESULT SaveFileToSendHandle(const char *szFilePath, const char *szFileName, int fileLen);
    /** @brief Reads the piece at @p offset into @p buffer (10240 bytes) with its raw MD5 in @p digest (16).
     */
    eMSGRESULT ReadContentFile(const char *name, char *buffer, unsigned char *digest, int &len, int &offset);
    bool CheckIsReadFinish(const char *name);
    /**
     * @brief Reads and hashes the piece at @p offset ahead of its request, so
     * that ReadContentFile() for that offset only hands it over. Nothing is
     * counted as read until then; a piece asked for at another offset is read
     * as usual. One piece is kept at a time.
     */
    void PrefetchPiece(int offset);
    void CloseSendFile();

    void InitSendFileInfo(const _SendFileInfo &from);
    void GetSendFileInfo(_SendFileInfo &out) const;
    void SetTransState(quint8 state);

private:
    // The library's poll copies the record on its own thread.
    mutable std::recursive_mutex m_lock;
    FileHandle *m_handle = nullptr;
    _SendFileInfo m_info;
    std::vector<char> m_ahead; // the piece read ahead
    unsigned char m_aheadDigest[16] = {};
    int m_aheadOffset = -1;
    int m_aheadLength = 0;
};

/**
 * @brief Writes a downloaded file, one checked piece at a time, and keeps its
 * receive record. The file takes its own name only once the last piece is in
 * and the whole file matches its digest (SetFileDigest()); until then, and
 * for good when the transfer breaks off, it lies under a temporary name.
 */
class CRecvFileOper
{
public:
    CRecvFileOper() = default;
    ~CRecvFileOper();
    CRecvFileOper(const CRecvFileOper &) = delete;
    CRecvFileOper &operator=(const CRecvFileOper &) = delete;

    eMSGRESULT SaveFileToRecvHandle(const char *userId, const char *szFileName, int fileLen, int &offset,
                                    bool temporary);
    eMSGRESULT WriteRecvFileContent(const char *name, const char *data, const unsigned char *digest, int &len,
                                    int &offset);
    /**
     * @brief The checks of WriteRecvFileContent() (length, offset, digest)
     * without the write, with the same results and log lines. A piece that
     * passes may be acknowledged before WriteCheckedPiece() writes it; @p last
     * tells that it completes the file (its write also checks the whole file).
     */
    eMSGRESULT CheckRecvPiece(const char *data, const unsigned char *digest, int len, int offset, bool &last);
    /**
     * @brief Writes the piece that CheckRecvPiece() passed; @p len and @p
     * offset as in WriteRecvFileContent(). A piece written short fails (17):
     * its acknowledgement may have left already.
     */
    eMSGRESULT WriteCheckedPiece(const char *data, int &len, int &offset);
    /**
     * @brief The whole file's MD5 as 32 hexadecimal characters; the last piece
     * is kept only when the file matches it. Empty: no whole-file check.
     */
    void SetFileDigest(const QByteArray &hexText);
    /**
     * @brief The server says the file is done: a file of 0 bytes is checked
     * and kept here (any other is kept at its last piece). True when the file
     * is complete.
     */
    bool FinishRecvFile();
    /** @brief Closes the file; one not complete is dropped, leaving nothing under its name. */
    void CloseRecvFile();
    /** @brief True once every byte of the file has been written. */
    bool IsComplete() const
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        return m_info.ucTransState == TransState::RecvComplete;
    }

    void InitRecvFileInfo(const _SendFileInfo &from);
    void GetSendFileInfo(_SendFileInfo &out) const;
    void SetTransState(quint8 state);

    /** @brief "<documents>/ZqClient Files/<id>/RecvFiles" or ".../Temp", created; empty for a bad id. */
    static QString GetRecvFolder(const char *userId, bool temporary);

private:
    eMSGRESULT KeepCompleteFile();

    mutable std::recursive_mutex m_lock;
    FileHandle *m_handle = nullptr;
    _RecvFileInfo m_info;
    QByteArray m_fileDigest;  // lower case
    CDigestBehind m_written;  // digest of the pieces written so far, made behind the transfer
    int m_checkedOffset = -1; // the piece CheckRecvPiece() passed
    int m_checkedLength = 0;
};
