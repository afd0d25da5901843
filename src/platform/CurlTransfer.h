#pragma once
// What the program's libcurl transfers share: the watch that ends a transfer when its worker
// asks (TTransferJob::CancelFlag), and the system's words for a failed transfer. The staff see
// the words; curl's own text is the technical cause, for the operation log.
//
//     WatchCancel(curl, job.CancelFlag());
//     if (code != CURLE_OK) fail(CurlFailureText(code), CurlCause(code, errors));

#include <QString>
#include <atomic>
#include <curl/curl.h>

// The transfer ends with CURLE_ABORTED_BY_CALLBACK within about a second of *cancel turning
// true. Nothing when cancel is null.
void WatchCancel(CURL* curl, const std::atomic<bool>* cancel);

// "サーバーに接続できませんでした", "サーバーが時間内に応答しませんでした", … .
QString CurlFailureText(CURLcode code);
// curl's words for the failure: its error buffer when filled, else the code's text.
QString CurlCause(CURLcode code, const char* errors);
