#pragma once

// The health experts' screens and the partner application, as the other parts open them.
namespace ExpertWiring {
void install();
}
