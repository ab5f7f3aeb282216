#pragma once

// Installs the chat's screens in the destinations registry: the conversation, the system and
// private messages, and the profile page that answers a request from the system messages.
namespace ChatWiring {

void install();

} // namespace ChatWiring
