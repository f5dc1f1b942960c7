// A CVRP instance as the checker, the figure and the export see it: its
// nodes with their coordinates and demands, the depot, the vehicles'
// capacity, the route-length limit, the service time and the fleet. The
// family's generator gives one (FamilyInstance), and so does an instance
// file (vrplib/instancereader.h); what works on it never asks which.
#pragma once

#include "instance/pointset.h"
#include "platform/host.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace geninst {

struct TCvrpNode {
    double X = 0, Y = 0; // as the file writes them: the distances are taken between these
    int32_t Demand = 0;
};

// Where a family instance comes from: its sides and its preset number.
struct TFamilyOrigin {
    int32_t A = 0;
    int32_t B = 0;
    uint8_t Preset = 0;
};

struct TCvrpInstance {
    std::string Name;
    std::string Type = "CVRP"; // CVRP or DCVRP, as the file names it
    // Entry 0 the depot, then the customers 1 to n in the order of the
    // file's nodes, the depot's left out.
    std::vector<TCvrpNode> Nodes;
    int64_t DepotNode = 1; // the depot's number among the file's nodes
    std::optional<int32_t> Capacity;
    std::optional<double> MaxDistance; // DISTANCE: a route's length with its service times
    std::optional<double> ServiceTime; // SERVICE_TIME: at each customer
    std::optional<int32_t> Vehicles;   // VEHICLES: the size of the fleet
    std::optional<TFamilyOrigin> Family;
    // The family's points as the generator makes them, before they are cut
    // to four decimals, for the angles that order a figure's routes as they
    // always have; empty for an instance file.
    std::vector<TCvrpNode> Generated;

    int32_t CustomerCount() const { return static_cast<int32_t>(Nodes.size()) - 1; }
    // DIMENSION: the nodes with the depot.
    int64_t Dimension() const { return static_cast<int64_t>(Nodes.size()); }
    // The file's node of customer k, and the customer of a node (0 for the
    // depot): node k + 1 for customer k when the depot is node 1.
    int64_t NodeOf(int32_t customer) const {
        return customer < DepotNode ? customer : int64_t{customer} + 1;
    }
    int32_t CustomerOf(int64_t node) const {
        if (node == DepotNode) return 0;
        return static_cast<int32_t>(node < DepotNode ? node : node - 1);
    }
    // The customer's angle round the depot from the x axis, in (-pi, pi].
    double Bearing(int32_t customer) const;
};

// The instance of the family's A x B points, node 1 the depot, its
// coordinates those the exported file writes (four decimals, cut), its
// demands the points' quantities; no capacity or limits. Sizes up to
// MaxFamilyPoints are made; the points beyond +-300 are told to `host` in
// one count (NotePointsOutsideFrame), and sides that FamilyPoints does not
// take raise its TInstanceSizeError.
TCvrpInstance FamilyInstance(THost& host, int32_t A, int32_t B, uint8_t preset);
// The same from points already made: the centre, then the A x B points.
TCvrpInstance FamilyInstance(std::span<const TInstancePoint> points, int32_t A, int32_t B,
                             uint8_t preset);
TCvrpInstance FamilyInstance(const TPointTable& table, int32_t A, int32_t B, uint8_t preset);

} // namespace geninst
