#pragma once

// Entry points of the two small libraries of the registration test: each
// stands for a room link and uses the messages of "its" schema file.

#define REGISTRATION_EXPORT extern "C" __attribute__((visibility("default")))

/// The default instance of the side's connect request.
using ConnectPrototypeFn = const void *(*)();
/// The schema file of the side's messages, as the runtime registered it.
using SchemaFileFn = const void *(*)();
/// Builds and serialises the side's connect request for @p zqid into @p out
/// (capacity @p cap); returns the body length, or -1.
using BuildConnectFn = int (*)(const char *zqid, char *out, int cap);
/// Parses the side's connect answer; returns its result, or -1.
using ReadConnectAnswerFn = int (*)(const char *body, int size);
