#pragma once

// The measurement helpers other screens call.
namespace CommonHelp {

// Fetches the current user's newest measurement once per user, without a screen: the community
// home and the analysis tab call it each time they appear. A session taken over on another
// device signs out and makes a new sign-in screen the key window's root.
void getCurrentUserLastMeasurementData();

} // namespace CommonHelp
