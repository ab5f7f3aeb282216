#pragma once

// The community's screens: the pages other parts open through Destinations, and the home as
// the root of the container's third tab.
namespace CommunityWiring {
void install();
void installTabRoot();
}
