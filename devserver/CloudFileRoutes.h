#pragma once

#include "EndpointGroup.h"

#include <variant>

// The cloud store's stand-in and its tokens: the API hands a signed-in phone an upload token,
// the phone posts a picture with it to "/upload" (the "--cloud-upload" address), and the stored
// object is served back under "/files/<key>", the "host_url" of the token reply. What an account
// stores counts against its quota (DevServerContext::Bounds::fileBytesPerAccount).
class CloudFileRoutes : public EndpointGroup
{
public:
    explicit CloudFileRoutes(DevServerContext& context) : EndpointGroup(context) {}
    void addRoutes(RouteTable& routes) override;

    ApiReply communityToken(const ApiRequest& request);
    ApiReply submissionToken(const ApiRequest& request);
    ApiReply upload(const ApiRequest& request);
    ApiReply download(const ApiRequest& request);

    static constexpr int tokenLifetimeSeconds = 60 * 60;
    // Files one token stores: a post's nine pictures.
    static constexpr int usesPerToken = 9;
    // An upload no row names this long after it came was never used (a post never sent): it goes
    // at the account's next upload and at the server's start.
    static constexpr qint64 unnamedUploadSeconds = 60 * 60;

private:
    // A new token for the signed-in account, or a refusal.
    std::variant<QString, ApiReply> issueToken(const ApiRequest& request);
};
