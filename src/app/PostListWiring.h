#pragma once

// The post lists: their screens behind the community's entries, and the measure their layouts
// share.
namespace PostListWiring {

void install();

} // namespace PostListWiring
