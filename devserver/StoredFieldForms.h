#pragma once

#include <QString>

class ApiRequest;

// The forms of the values the routes keep as they were sent, beside a person's profile and a
// measurement (which their routes check themselves): the texts people type, bounded far beyond
// anything typed, and the amounts the app's pickers give.
class StoredFieldForms
{
public:
    // The first field of the request in no form its route keeps it in; null when all fit, or
    // when the route keeps none of the request's values as they were sent.
    static QString misfit(const ApiRequest& request);
};
