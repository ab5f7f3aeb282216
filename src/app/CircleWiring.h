#pragma once

// The circle homes, the add-circle page with its rankings, and an institution circle's details.
namespace CircleWiring {

void install();

} // namespace CircleWiring
