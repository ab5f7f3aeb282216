#pragma once

#include <QVariantMap>

// A QQ identity ("qq_openid") is sent with the access token QQ granted for it, which the server
// checks with QQ before it signs anyone in, makes an account or binds the identity: the open id
// alone is no secret.
namespace QQIdentityProof {

// The request field of the token.
inline constexpr const char* field = "qq_access_token";

// Adds QQ's token to a request that names the identity QQ signed in; nothing otherwise.
void addTo(QVariantMap& request);

} // namespace QQIdentityProof
