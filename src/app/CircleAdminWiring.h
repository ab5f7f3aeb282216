#pragma once

// The circle manager's home, the create-a-circle page and the compare game, behind their
// Destinations entries.
namespace CircleAdminWiring {
void install();
}
