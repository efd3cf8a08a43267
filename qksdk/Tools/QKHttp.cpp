/*
 * Builds GET, raw-body, form and probe requests and passes them all through one send(), which
 * hands the transfer to kestle::HttpClient. The operations differ in how they assemble address,
 * headers and body, and in the adapter they give send(): pairDone splits a result over two
 * callbacks, singleDone reports it through one with a flag, and the probe supplies its own. send()
 * reduces each response to an Outcome, which the adapter reads. Inst is the shared state: Init()
 * and onBegin() set it, and send() runs Init() itself when Inst reads false, so callers need no
 * prior set-up call.
 */
#include "qksdk/Tools/QKHttp.h"

#include "platform/kestle/Engine.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/net/HttpClient.h"
#include "qksdk/Tools/QKLog.h"

#include <algorithm>
#include <stdexcept>

namespace QKSDK::Tools {

namespace {

const char* const kJsonType = "application/json;charset=utf-8";
const char* const kOctetType = "application/octet-stream";
const char* const kFormType = "application/x-www-form-urlencoded;charset=utf-8";

// Compares header names without regard to ASCII case. The size test must come first, because
// std::equal is given no end for b and would read past it if b were shorter.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// The capitalised spelling ends up in the message CheckConnection hands to its callback, so
// changing it changes text that callers receive.
const char* flag(bool b) { return b ? "True" : "False"; }

} // namespace

// What the adapters see of a response. ok is derived from the error text alone in send(), and body
// is filled in on failure as well.
struct QKHttp::Outcome {
    bool ok = false;
    std::string body;
    std::string error;
    long code = 0;
    bool isNetworkError = false;
    bool isHttpError = false;
    bool isDone = false;
};

// Constructor and destructor are defined here because the header only forward-declares
// kestle::HttpClient, and unique_ptr needs the complete type to destroy it.
QKHttp::QKHttp() : client_(std::make_unique<kestle::HttpClient>()) {}
QKHttp::~QKHttp() = default;

void QKHttp::Init() {
    if (Inst) {
        QKLog::logInfo(TAG, "QKHttp 已初始化");
        return;
    }
    // An existing "Main" is reused, so the client can share the object with the game's own
    // components. Only one created here is marked persistent at this point; onBegin() does it for
    // a reused one.
    kestle::GameObject* main = kestle::GameObject::find("Main");
    if (!main) {
        main = kestle::GameObject::create("Main");
        if (!main) return; // no engine: logged by the engine
        kestle::dontDestroyOnLoad(main);
        QKLog::logInfo(TAG, "QKHttp 创建Main");
    }
    // Reachable at once, so requests made before the first frame are not lost.
    Inst = kestle::Handle<QKHttp>(main->addComponent<QKHttp>());
}

void QKHttp::onBegin() {
    // Repeats the assignment from Init(), which also covers a component that was attached without
    // going through Init().
    Inst = kestle::Handle<QKHttp>(this);
    // Applied to the root, since "Main" may have been found as a child of another object.
    kestle::dontDestroyOnLoad(gameObject().root());
    QKLog::logInfo(TAG, "QKHttp 初始化完成");
}

void QKHttp::onRemoved() { client_.reset(); }

void QKHttp::resetForTests() {
    // The component is destroyed, not the "Main" object it sits on. Resetting Inst afterwards lets
    // the next send() attach a new client.
    if (auto p = Inst.lock()) kestle::destroyImmediate(p.get());
    Inst.reset();
}

std::size_t QKHttp::pendingRequests() {
    auto p = Inst.lock();
    // Both tests are needed: Inst may refer to nothing, and client_ is null once onRemoved() has
    // run.
    return p && p->client_ ? p->client_->pending() : 0;
}

bool QKHttp::isAbsoluteUrl(const std::string& url) { return kestle::HttpClient::isAbsoluteUrl(url); }

// Appends the parameters to the base in the order given; a null or empty list returns the base
// untouched. With b=2, "p" becomes "p?b=2", "p?" becomes "p?b=2" and "p?a=1" becomes "p?a=1&b=2".
std::string QKHttp::buildUrl(const std::string& base, const Params* param) {
    if (!param || param->empty()) return base;
    std::string url = base;
    // A base that already carries a query continues it.
    if (url.find('?') == std::string::npos) url += '?';
    else if (url.back() != '?' && url.back() != '&') url += '&';
    // A separate flag is needed because url already holds the base, so its emptiness says nothing
    // about whether a pair was written.
    bool first = true;
    for (const auto& [k, v] : *param) {
        if (!first) url += '&';
        first = false;
        url += kestle::HttpClient::escape(k) + "=" + kestle::HttpClient::escape(v);
    }
    return url;
}

std::string QKHttp::formEncode(const Params& fields) {
    std::string out;
    for (const auto& [k, v] : fields) {
        // Emptiness marks the first pair reliably, since every pair adds at least its "=".
        if (!out.empty()) out += '&';
        out += kestle::HttpClient::escape(k) + "=" + kestle::HttpClient::escape(v);
    }
    return out;
}

// The key depends only on the length, which the XOR keeps, so applying the function twice with the
// same modulus gives the input back. With the modulus at 131, 200 bytes give k = 69.
std::optional<Bytes> QKHttp::TallisorEncryption(const std::optional<Bytes>& content) {
    if (!content) return std::nullopt;
    const Bytes& b = *content;
    if (b.empty()) return b;
    int k = static_cast<int>(b.size() % static_cast<size_t>(TALLISOR_MODULUS));
    // A key of 0 would leave the bytes unchanged. A body of 131 or 262 bytes has remainder 0 and
    // therefore uses k = 131. k never exceeds the modulus, so a modulus up to 255 survives the
    // cast to a byte.
    if (k == 0) k = TALLISOR_MODULUS;
    Bytes out(b.size());
    for (size_t i = 0; i < b.size(); ++i) out[i] = static_cast<uint8_t>(b[i] ^ static_cast<uint8_t>(k));
    return out;
}

// The single way out for every request. When no client can be had, the request is logged and
// dropped and done does not run.
void QKHttp::send(kestle::HttpRequest request, Done done) {
    if (!Inst) Init();
    auto self = Inst.lock();
    // Init() leaves Inst empty when no engine object can be created, so it is checked again after
    // the attempt.
    if (!self || !self->client_) {
        QKLog::logError(TAG, "QKHttp 未初始化: " + request.url);
        return;
    }
    self->client_->send(std::move(request), [done = std::move(done)](const kestle::HttpResponse& r) {
        Outcome o;
        o.isDone = r.isDone;
        o.isNetworkError = r.isNetworkError;
        o.isHttpError = r.isHttpError;
        o.code = r.responseCode;
        o.error = r.error;
        o.body = r.body;
        // Only an empty error text counts as success; the response code is passed along but not
        // consulted here.
        o.ok = r.error.empty();
        // The Outcome lives only for this call, and callbacks get references into it, so a caller
        // that needs the text later must copy it.
        done(o);
    });
}

namespace {

// Success and failure per the pair form: the failure is logged with the operation's prefix.
auto pairDone(std::string prefix, QKHttp::StringCallback succ, QKHttp::StringCallback fail) {
    // The parameter is auto because Outcome is a private type of QKHttp that this free function
    // cannot name. Prefix and callbacks are captured by value, as the lambda runs after the
    // starting call has returned.
    return [prefix = std::move(prefix), succ = std::move(succ), fail = std::move(fail)](const auto& o) {
        if (o.ok) {
            if (succ) succ(o.body);
            return;
        }
        QKLog::logError(QKHttp::TAG, prefix + o.error);
        if (fail) fail(o.error);
    };
}

// Same adapter for the one-callback form: the string is the body when the flag is true and the
// error text when it is false. The log line gets the prefix, the callback does not.
auto singleDone(std::string prefix, QKHttp::ResultCallback cb) {
    return [prefix = std::move(prefix), cb = std::move(cb)](const auto& o) {
        if (o.ok) {
            if (cb) cb(true, o.body);
            return;
        }
        QKLog::logError(QKHttp::TAG, prefix + o.error);
        if (cb) cb(false, o.error);
    };
}

kestle::HttpRequest getRequest(const std::string& url) {
    kestle::HttpRequest r;
    r.url = url;
    return r;
}

} // namespace

// ---- GET ------------------------------------------------------------------------------

void QKHttp::GetString(const std::string& url, StringCallback succ, StringCallback fail) {
    // An unusable address ends here without a log line or a callback.
    if (!isAbsoluteUrl(url)) return;
    send(getRequest(url), pairDone("GetImpl Error:", std::move(succ), std::move(fail)));
}

void QKHttp::GetString(const std::string& url, const Params& param, StringCallback succ, StringCallback fail) {
    GetString(buildUrl(url, &param), std::move(succ), std::move(fail));
}

void QKHttp::GetData(const std::string& url, const Params& param, DataCallback succ, StringCallback fail) {
    std::string full = buildUrl(url, &param);
    if (!isAbsoluteUrl(full)) return;
    StringCallback asText;
    // The wrapper is made only when succ is set. Otherwise asText would be non-empty, pass the
    // test in pairDone and then call an empty function, which throws std::bad_function_call.
    if (succ) asText = [succ](const std::string& body) { succ(Bytes(body.begin(), body.end())); };
    send(getRequest(full), pairDone("GetImpl Error:", std::move(asText), std::move(fail)));
}

void QKHttp::GetStringSecure(const std::string& url, StringCallback succ, StringCallback fail) {
    kestle::HttpRequest r = getRequest(url);
    // This flag is what enforces https; there is no address check before send() as in GetString.
    r.httpsOnly = true;
    // An address that is not https fails in the HTTP layer at the next frame, so the
    // caller always hears back.
    send(std::move(r), pairDone("GetImpl Error:", std::move(succ), std::move(fail)));
}

void QKHttp::GetRequest(const std::string& url, ResultCallback callback) {
    if (!isAbsoluteUrl(url)) return;
    send(getRequest(url), singleDone("_GetRequest Error:", std::move(callback)));
}

void QKHttp::GetRequest(const std::string& baseUrl, const Params& dic, ResultCallback callback) {
    GetRequest(buildUrl(baseUrl, &dic), std::move(callback));
}

// ---- raw-body POST --------------------------------------------------------------------

// A POST to `url`, or none (logged) when the address is not an absolute http(s) URL.
std::optional<kestle::HttpRequest> QKHttp::postRequest(const std::string& url) {
    if (!isAbsoluteUrl(url)) {
        // Callers return on nullopt, so for a bad address this log line is the only sign; neither
        // callback runs.
        QKLog::logError(TAG, "转 uri 失败");
        return std::nullopt;
    }
    kestle::HttpRequest r;
    r.method = "POST";
    r.url = url;
    return r;
}

// Shared end of the PostData, PostJson and PostDataEncryption calls. Headers with an empty value
// are left out, unlike in sendForm, and a null header pointer means none.
void QKHttp::sendRaw(const std::string& url, const Headers* header, const Bytes& data, const std::string& prefix,
                     StringCallback succ, StringCallback fail) {
    auto post = postRequest(url);
    if (!post) return;
    kestle::HttpRequest& r = *post;
    r.body.assign(data.begin(), data.end());
    if (header)
        for (const auto& [k, v] : *header)
            if (!v.empty()) r.headers.emplace_back(k, v);
    send(std::move(r), pairDone(prefix, std::move(succ), std::move(fail)));
}

void QKHttp::PostData(const std::string& url, const Headers* header, const Params* param, const Bytes& data,
                      StringCallback succ, StringCallback fail) {
    // The parameters travel in the query of the address, while data alone forms the body.
    sendRaw(buildUrl(url, param), header, data, "PostImpl Error:", std::move(succ), std::move(fail));
}

void QKHttp::PostData(const std::string& url, const Bytes& data, StringCallback succ, StringCallback fail) {
    Headers h = {{"Content-Type", kOctetType}};
    // Passing the address of a local map is fine, because sendRaw copies the entries into the
    // request before it returns.
    PostData(url, &h, nullptr, data, std::move(succ), std::move(fail));
}

void QKHttp::PostJson(const std::string& url, const std::string& json, StringCallback succ, StringCallback fail) {
    Headers h = {{"Content-Type", kJsonType}};
    PostData(url, &h, nullptr, Bytes(json.begin(), json.end()), std::move(succ), std::move(fail));
}

void QKHttp::PostDataEncryption(const std::string& url, Headers* header, const Params* param,
                                const std::string& data, StringCallback succ, StringCallback fail) {
    PostDataEncryption(url, header, param, Bytes(data.begin(), data.end()), std::move(succ), std::move(fail));
}

void QKHttp::PostDataEncryption(const std::string& url, Headers* header, const Params* param, const Bytes& data,
                                StringCallback succ, StringCallback fail) {
    Headers own;
    // With a caller's map, the two entries are added to that map and stay there, so passing the
    // same map to a second call throws. Each call needs a map without them.
    Headers& h = header ? *header : own;
    // Both keys are checked before either is added, so a throw leaves the caller's map as it was.
    for (const char* key : {"Content-Type", "isEncrypt"})
        for (const auto& [k, v] : h)
            if (k == key) throw std::invalid_argument(std::string("header map already holds ") + key);
    h.emplace_back("Content-Type", kOctetType);
    h.emplace_back("isEncrypt", "1");
    auto body = TallisorEncryption(data).value_or(Bytes{});
    PostData(url, &h, param, body, std::move(succ), std::move(fail));
}

void QKHttp::PostJsonRequest(const std::string& url, const std::string& json, ResultCallback callback) {
    auto post = postRequest(url);
    if (!post) return;
    kestle::HttpRequest& r = *post;
    r.body = json;
    r.headers = {{"Content-Type", kJsonType}};
    // The empty prefix makes the log line the bare error text.
    send(std::move(r), singleDone("", std::move(callback)));
}

void QKHttp::PostEncryption(const std::string& url, const std::string& content, ResultCallback callback,
                            const Headers& requestHeaders) {
    auto post = postRequest(url);
    if (!post) return;
    kestle::HttpRequest& r = *post;
    auto body = TallisorEncryption(Bytes(content.begin(), content.end())).value_or(Bytes{});
    r.body.assign(body.begin(), body.end());
    // The caller's headers come last and may override the two defaults.
    Headers h = {{"Content-Type", kOctetType}, {"isEncrypt", "1"}};
    for (const auto& header : requestHeaders) {
        const std::string& name = header.first; // a structured binding cannot be captured in C++20
        // Removing any entry of the same name, in whatever case, keeps one value per name. A
        // caller's "content-type" replaces the default "Content-Type", and a name repeated in
        // requestHeaders keeps its last value. The body is scrambled regardless of what isEncrypt
        // is set to.
        std::erase_if(h, [&](const auto& e) { return sameName(e.first, name); });
        h.emplace_back(header);
    }
    r.headers = std::move(h);
    send(std::move(r), singleDone("_PostEncryption Error:", std::move(callback)));
}

// ---- form POST ------------------------------------------------------------------------

void QKHttp::sendForm(const std::string& url, const Headers* header, const Params& param, const std::string& prefix,
                      StringCallback succ, StringCallback fail) {
    auto post = postRequest(url);
    if (!post) return;
    kestle::HttpRequest& r = *post;
    r.body = formEncode(param);
    if (header)
        for (const auto& [k, v] : *header)
            if (!sameName(k, "Content-Type")) r.headers.emplace_back(k, v); // empty values are sent too
    // Added after the caller's own Content-Type was filtered out in any spelling, so the request
    // carries exactly one and it matches the encoded body.
    r.headers.emplace_back("Content-Type", kFormType);
    send(std::move(r), pairDone(prefix, std::move(succ), std::move(fail)));
}

void QKHttp::PostFormFields(const std::string& url, const Params& param, StringCallback succ, StringCallback fail) {
    PostFormFields(url, nullptr, param, std::move(succ), std::move(fail));
}

void QKHttp::PostFormFields(const std::string& url, const Headers* header, const Params& param,
                            StringCallback succ, StringCallback fail) {
    sendForm(url, header, param, "PostFormFieldsImpl Error:", std::move(succ), std::move(fail));
}

void QKHttp::PostRequest(const std::string& url, const std::string& formFields, ResultCallback callback) {
    // The address is not checked beforehand: an unusable one fails in the HTTP layer.
    kestle::HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.body = kestle::HttpClient::escape(formFields);
    r.headers = {{"content-type", kFormType}};
    send(std::move(r), singleDone("_PostRequest1 Error:", std::move(callback)));
}

void QKHttp::PostRequest(const std::string& url, const Params& formFields, ResultCallback callback) {
    // Unlike the overload taking a string, this one checks the address first, and a bad one ends
    // without a callback.
    auto post = postRequest(url);
    if (!post) return;
    kestle::HttpRequest& r = *post;
    r.body = formEncode(formFields);
    r.headers = {{"content-type", kFormType}};
    send(std::move(r), singleDone("_PostRequest2 Error:", std::move(callback)));
}

// ---- probe ----------------------------------------------------------------------------

void QKHttp::CheckConnection(const std::string& url, ProbeCallback callback) {
    if (!isAbsoluteUrl(url)) return;
    send(getRequest(url), [url, callback = std::move(callback)](const Outcome& o) {
        QKLog::logError(TAG, "CheckConnectionImpl url:" + url + "\n Error:" + o.error +
                                 "\nisHttpError:" + flag(o.isHttpError) + "\nisNetworkError:" +
                                 flag(o.isNetworkError) + "\nisDone:" + flag(o.isDone) +
                                 "\nresponseCode=" + std::to_string(o.code));
        if (!callback) return;
        // Stricter than the success test elsewhere: only 200 gives the empty message. A 204
        // without error or flags yields "isNetworkError=False,isHttpError=False,code=204,error=".
        if (o.code == 200) {
            callback(url, "");
        } else {
            callback(url, std::string("isNetworkError=") + flag(o.isNetworkError) + ",isHttpError=" +
                              flag(o.isHttpError) + ",code=" + std::to_string(o.code) + ",error=" + o.error);
        }
    });
}

} // namespace QKSDK::Tools
