#include "platform/CurlTransfer.h"

using namespace Qt::StringLiterals;

namespace {

int Watch(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

} // namespace

void WatchCancel(CURL* curl, const std::atomic<bool>* cancel)
{
    if (!cancel) return;
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Watch);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

QString CurlFailureText(CURLcode code)
{
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return u"送信先のアドレスが正しくありません"_s;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return u"サーバーが見つかりませんでした"_s;
    case CURLE_COULDNT_CONNECT:
        return u"サーバーに接続できませんでした"_s;
    case CURLE_OPERATION_TIMEDOUT:
        return u"サーバーが時間内に応答しませんでした"_s;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return u"通信が途中で切れました"_s;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
        return u"サーバーの応答が正しくありません"_s;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return u"サーバーとの暗号化通信を始められませんでした"_s;
    case CURLE_LOGIN_DENIED:
        return u"サーバーにログインできませんでした"_s;
    case CURLE_REMOTE_ACCESS_DENIED:
        return u"サーバーに拒否されました"_s;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return u"サーバーにファイルがありません"_s;
    case CURLE_ABORTED_BY_CALLBACK:
        return u"通信を中止しました"_s;
    case CURLE_WRITE_ERROR:
        return u"受信したデータを書き込めませんでした"_s;
    case CURLE_FILESIZE_EXCEEDED:
        return u"受信したデータが大きすぎます"_s;
    default:
        return u"通信に失敗しました"_s;
    }
}

QString CurlCause(CURLcode code, const char* errors)
{
    return QString::fromUtf8(errors && errors[0] ? errors : curl_easy_strerror(code));
}
