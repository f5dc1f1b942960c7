/*
 * Reads the table of reference costs into a map by instance name. A row that breaks a rule ends
 * the read through Fail, so a caller gets a whole table or none.
 */
#include "experiments/reportinputs.h"

#include "experiments/suite.h"

namespace geninst {

std::map<std::string, double> ReadReferenceCosts(const std::string& path) {
    const std::string text = WholeFileText(path);
    TCsvTable rows(text, path, "its header line");
    const int instance = rows.Column("instance"), cost = rows.Column("cost");
    std::map<std::string, double> costs;
    while (rows.Next()) {
        const std::string& name = rows.Field(instance);
        const std::string& given = rows.Field(cost);
        double value = 0;
        // Written as !(value > 0), so that a NaN would fail too.
        if (!FieldReal(given, value) || !(value > 0))
            rows.Fail("the cost '" + given + "' of " + name + " is no number above 0");
        if (!costs.emplace(name, value).second)
            rows.Fail("the instance " + name + " is listed twice");
    }
    return costs;
}

} // namespace geninst
