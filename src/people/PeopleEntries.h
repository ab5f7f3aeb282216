#pragma once

// Installs the screens already built elsewhere that the people pages open (PeopleDestinations);
// the program calls it once at start.
namespace PeopleEntries {

void install();

} // namespace PeopleEntries
