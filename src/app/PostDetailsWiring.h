#pragma once

// The post details screen, opened from a server dictionary of the post by every feature that
// holds one.
namespace PostDetailsWiring {

void install();

} // namespace PostDetailsWiring
