/*
 * Turns the text of a PROJ operation into a list of steps and converts coordinate pairs by running
 * them through that list. Parse splits the text into tokens and groups them by step, ParseStep
 * turns each group into a swap, a scaling or a projection, and Parse then checks that the unit one
 * step gives is the unit the next one takes. An option nobody consumed makes the parse fail, so a
 * misunderstood definition yields no pipeline rather than a wrong one. Forward runs the steps in
 * order and Inverse runs them backwards, both through Apply, which is told the direction with the
 * step's own inverse flag already counted in.
 */
#include "Platform/GeoTransform/BConversionPipeline.h"

#include "Platform/GeoTransform/BLambertAzimuthal.h"
#include "Platform/GeoTransform/BMercator.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdlib>
#include <map>
#include <sstream>

namespace GeoTransform
{
namespace
{
using Options = std::map<std::string, std::string>;

constexpr double kDegree = 0.017453292519943296;

struct Ellipsoid
{
    char const* name;
    double a;
    double inverseFlattening; // 0 for a sphere
};

// An "ellps" value has to match one of these names exactly, case included; anything else fails the
// parse. The axes are in metres.
Ellipsoid const kEllipsoids[] = {
    {"WGS84", 6378137.0, 298.257223563}, {"GRS80", 6378137.0, 298.257222101}, {"WGS72", 6378135.0, 298.26},
    {"intl", 6378388.0, 297.0},          {"bessel", 6377397.155, 299.1528128}, {"clrk66", 6378206.4, 294.9786982},
    {"sphere", 6370997.0, 0.0},
};

// Accepts the text only when strtod consumes all of it, so "12x" fails. "inf", "nan" and
// overflowing numbers such as "1e999" are read by strtod but stopped by the finite check. The
// value may be overwritten even when the answer is false.
bool ToNumber(std::string const& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value);
}

// Takes the option out of the set; false when it is there but not a number.
bool TakeNumber(Options& options, char const* key, double& value, bool& present)
{
    auto const found = options.find(key);
    present = found != options.end();
    // An absent option is no error: value keeps the default the caller put there.
    if (!present)
        return true;
    bool const ok = ToNumber(found->second, value);
    options.erase(found);
    return ok;
}

bool TakeNumber(Options& options, char const* key, double& value)
{
    bool present = false;
    return TakeNumber(options, key, value, present);
}

// Writes radians only when the option is there, so that the default in the parameters survives. A
// value of 45 becomes about 0.7854.
bool TakeAngle(Options& options, char const* key, double& radians)
{
    double degrees = 0.0;
    bool present = false;
    if (!TakeNumber(options, key, degrees, present))
        return false;
    if (present)
        radians = degrees * kDegree;
    return true;
}

// Takes one of three forms: "ellps" alone, "R" alone, or "a" with exactly one of "b" and "rf".
// There is no default, so a definition without any of them fails. The parameters may already be
// partly written when the answer is false.
bool TakeEllipsoid(Options& options, BProjection::Parameters& parameters)
{
    double radius = 0.0, a = 0.0, b = 0.0, rf = 0.0;
    bool hasRadius = false, hasA = false, hasB = false, hasRf = false;
    if (!TakeNumber(options, "R", radius, hasRadius) || !TakeNumber(options, "a", a, hasA) ||
        !TakeNumber(options, "b", b, hasB) || !TakeNumber(options, "rf", rf, hasRf))
        return false;
    auto const named = options.find("ellps");
    if (named != options.end())
    {
        if (hasRadius || hasA || hasB || hasRf)
            return false;
        for (Ellipsoid const& ellipsoid : kEllipsoids)
            if (named->second == ellipsoid.name)
            {
                parameters.a = ellipsoid.a;
                double const f = ellipsoid.inverseFlattening == 0.0 ? 0.0 : 1.0 / ellipsoid.inverseFlattening;
                // The squared eccentricity from the flattening: for WGS84, f is about 0.00335281
                // and es about 0.00669438.
                parameters.es = 2.0 * f - f * f;
                options.erase(named);
                return true;
            }
        return false;
    }
    if (hasRadius)
    {
        parameters.a = radius;
        parameters.es = 0.0;
        return radius > 0.0 && !hasA && !hasB && !hasRf;
    }
    // Equal flags mean that both "b" and "rf" are given or neither is; the shape is then
    // overdetermined or unknown.
    if (!hasA || !(a > 0.0) || hasB == hasRf)
        return false;
    double const f = hasRf ? 1.0 / rf : (a - b) / a;
    parameters.a = a;
    parameters.es = 2.0 * f - f * f;
    // This also catches bad input to the division above: "rf" of 0 gives an infinite f, and a
    // negative "rf" or a "b" longer than "a" gives a negative one. With "b" equal to "a", f is 0,
    // which is a sphere.
    return f >= 0.0 && f < 1.0;
}

// Works on its own copy of the options and removes each one it understands. Whatever is left when
// a projection is about to be made is an option it would otherwise ignore, so the answer is null.
std::shared_ptr<BProjection const> MakeProjection(std::string const& name, Options options)
{
    // Options that name what is already so.
    for (char const* key : {"no_defs", "type", "wktext"})
        options.erase(key);
    auto const units = options.find("units");
    if (units != options.end())
    {
        if (units->second != "m")
            return nullptr;
        options.erase(units);
    }
    BProjection::Parameters parameters;
    if (!TakeEllipsoid(options, parameters) || !TakeAngle(options, "lon_0", parameters.lam0) ||
        !TakeAngle(options, "lat_0", parameters.phi0) || !TakeNumber(options, "x_0", parameters.x0) ||
        !TakeNumber(options, "y_0", parameters.y0))
        return nullptr;
    double k0 = 1.0;
    bool hasK = false, hasK0 = false;
    // Both spellings write the same k0, so giving both is refused. The comparison is negated so
    // that zero and negative scales fail together.
    if (!TakeNumber(options, "k", k0, hasK) || !TakeNumber(options, "k_0", k0, hasK0) || (hasK && hasK0) ||
        !(k0 > 0.0))
        return nullptr;
    parameters.k0 = k0;
    if (name == "webmerc")
    {
        if (!options.empty() || hasK || hasK0)
            return nullptr;
        // With es at 0 the Mercator works on a sphere whose radius is the ellipsoid's own a, so a
        // is kept as it was read.
        parameters.es = 0.0;
        parameters.phi0 = 0.0;
        return std::make_shared<BMercator>(parameters);
    }
    if (name == "merc")
    {
        double latTs = 0.0;
        bool hasLatTs = false;
        // The latitude of true scale determines k0 by itself, so it cannot be combined with an
        // explicit scale.
        if (!TakeNumber(options, "lat_ts", latTs, hasLatTs) || !options.empty() || (hasLatTs && (hasK || hasK0)))
            return nullptr;
        if (hasLatTs)
        {
            double const phi = latTs * kDegree;
            if (!(std::fabs(phi) < M_PI_2))
                return nullptr;
            double const s = std::sin(phi);
            // The scale that makes lengths true at that latitude. On a sphere, where es is 0, a
            // "lat_ts" of 60 or of -60 gives a k0 of 0.5. The check above keeps the cosine from
            // reaching zero at the poles.
            parameters.k0 = std::cos(phi) / std::sqrt(1.0 - parameters.es * s * s);
        }
        parameters.phi0 = 0.0;
        return std::make_shared<BMercator>(parameters);
    }
    if (name == "laea")
    {
        if (!options.empty() || hasK || hasK0)
            return nullptr;
        return BLambertAzimuthal::Create(parameters);
    }
    return nullptr;
}

// Gives the size of the unit in radians, so that dividing two factors converts between units.
// Units other than "deg" and "rad" fail.
bool AngularFactor(std::string const& unit, double& factor, BConversionPipeline::EUnit& kind)
{
    if (unit == "deg")
    {
        factor = kDegree;
        kind = BConversionPipeline::kDegrees;
        return true;
    }
    if (unit == "rad")
    {
        factor = 1.0;
        kind = BConversionPipeline::kRadians;
        return true;
    }
    return false;
}

// The tokens of a PROJ string, without their leading '+'.
std::vector<std::string> Tokens(std::string const& definition)
{
    std::vector<std::string> tokens;
    std::istringstream stream(definition);
    std::string token;
    // Extraction skips whitespace and never yields an empty token, so token[0] exists.
    while (stream >> token)
        tokens.push_back(token[0] == '+' ? token.substr(1) : token);
    return tokens;
}
} // namespace

// Fills the step from its tokens. The units describe the step as the pipeline's forward direction
// runs it, with the inverse flag counted in, and stay unknown for steps that pass any unit
// through.
bool BConversionPipeline::ParseStep(std::vector<std::string> const& tokens, Step& step, EUnit& unitIn,
                                    EUnit& unitOut)
{
    Options options;
    std::string name;
    for (std::string const& token : tokens)
    {
        std::size_t const equals = token.find('=');
        std::string const key = token.substr(0, equals);
        std::string const value = equals == std::string::npos ? std::string() : token.substr(equals + 1);
        // A repeated "inv" cancels the one before. A second "proj" lands among the options, where
        // the branches below refuse it as unknown.
        if (key == "inv" && equals == std::string::npos)
            step.inverse = !step.inverse;
        else if (key == "proj" && name.empty())
            name = value;
        else if (!options.emplace(key, value).second)
            return false;
    }
    unitIn = unitOut = kUnknownUnit;
    if (name == "noop")
    {
        step.kind = Step::kScale;
        step.factor = 1.0;
        return options.empty();
    }
    if (name == "axisswap")
    {
        auto const order = options.find("order");
        if (order == options.end() || options.size() != 1)
            return false;
        std::vector<int> axes;
        std::istringstream stream(order->second);
        std::string axis;
        while (std::getline(stream, axis, ','))
        {
            double value = 0.0;
            if (!ToNumber(axis, value) || value != std::trunc(value) || std::fabs(value) > 4.0)
                return false;
            axes.push_back(static_cast<int>(value));
        }
        if (axes.size() < 2 || axes.size() > 4)
            return false;
        // Only two coordinates are carried, so a third and a fourth axis are accepted only where
        // they stay in place with their sign.
        for (std::size_t i = 2; i < axes.size(); ++i)
            if (axes[i] != static_cast<int>(i) + 1)
                return false;
        for (int i = 0; i < 2; ++i)
        {
            int const magnitude = std::abs(axes[static_cast<std::size_t>(i)]);
            if (magnitude != 1 && magnitude != 2)
                return false;
            // The order counts from 1 and the source from 0: "2,-1" gives sources 1 and 0 with
            // signs 1 and -1, which turns (x, y) into (y, -x).
            step.source[i] = magnitude - 1;
            step.sign[i] = axes[static_cast<std::size_t>(i)] < 0 ? -1.0 : 1.0;
        }
        step.kind = Step::kSwap;
        // An order such as "1,1" would lose a coordinate and could not be inverted.
        return step.source[0] != step.source[1];
    }
    if (name == "unitconvert")
    {
        auto const in = options.find("xy_in"), out = options.find("xy_out");
        if (in == options.end() || out == options.end() || options.size() != 2)
            return false;
        double inFactor = 0.0, outFactor = 0.0;
        if (!AngularFactor(in->second, inFactor, unitIn) || !AngularFactor(out->second, outFactor, unitOut))
            return false;
        step.kind = Step::kScale;
        // From degrees to radians this is about 0.01745, the other way about 57.2958.
        step.factor = inFactor / outFactor;
        // Only the units trade places. The factor stays as written, because Apply divides by it
        // when the step is inverted.
        if (step.inverse)
            std::swap(unitIn, unitOut);
        return true;
    }
    step.projection = MakeProjection(name, options);
    if (!step.projection)
        return false;
    step.kind = Step::kProject;
    unitIn = step.inverse ? kMetres : kRadians;
    unitOut = step.inverse ? kRadians : kMetres;
    return true;
}

std::unique_ptr<BConversionPipeline> BConversionPipeline::Parse(std::string const& definition)
{
    std::vector<std::string> const tokens = Tokens(definition);
    if (tokens.empty())
        return nullptr;
    std::vector<std::vector<std::string>> steps;
    // Without this first token the whole text is one step.
    if (tokens.front() == "proj=pipeline")
    {
        for (std::size_t i = 1; i < tokens.size(); ++i)
        {
            if (tokens[i] == "step")
                steps.emplace_back();
            else if (steps.empty())
                return nullptr; // an option of the pipeline itself
            else
                steps.back().push_back(tokens[i]);
        }
    }
    else
    {
        steps.push_back(tokens);
    }
    auto pipeline = std::unique_ptr<BConversionPipeline>(new BConversionPipeline);
    EUnit current = kUnknownUnit;
    for (std::vector<std::string> const& tokensOfStep : steps)
    {
        Step step;
        EUnit unitIn = kUnknownUnit, unitOut = kUnknownUnit;
        if (!ParseStep(tokensOfStep, step, unitIn, unitOut))
            return nullptr;
        // Swaps and "noop" leave the units unknown and are passed over. The first step that has a
        // unit sets the pipeline's input unit, and each later one must take what the last one
        // gave: after "merc" the current unit is metres, so a conversion from degrees fails.
        if (unitIn != kUnknownUnit)
        {
            if (current == kUnknownUnit && pipeline->m_inputUnit == kUnknownUnit)
                pipeline->m_inputUnit = unitIn;
            else if (current != unitIn)
                return nullptr;
            current = unitOut;
        }
        pipeline->m_steps.push_back(std::move(step));
    }
    pipeline->m_outputUnit = current;
    // A projection takes and gives longitude, latitude; the swaps before the first and after the
    // last say where the latitude is outside.
    std::vector<Step> const& all = pipeline->m_steps;
    auto const isProjection = [](Step const& step) { return step.kind == Step::kProject; };
    auto const first = std::find_if(all.begin(), all.end(), isProjection);
    if (first != all.end())
    {
        // Walks from the first projection back to the input, asking which coordinate feeds the
        // latitude. An order of "2,1" has sources 1 and 0, so axis 1 becomes 0: the latitude goes
        // in first. An inverted swap needs the lookup the other way round.
        int axis = 1;
        for (auto step = std::make_reverse_iterator(first); step != all.rend(); ++step)
            if (step->kind == Step::kSwap)
                axis = step->inverse ? (step->source[0] == axis ? 0 : 1) : step->source[axis];
        pipeline->m_inputLatitudeAxis = axis;
        // The base of the reverse iterator is the step just after the last projection. From there
        // the walk goes towards the output, so the two lookups trade places.
        auto const last = std::find_if(all.rbegin(), all.rend(), isProjection).base();
        axis = 1;
        for (auto step = last; step != all.end(); ++step)
            if (step->kind == Step::kSwap)
                axis = step->inverse ? step->source[axis] : (step->source[0] == axis ? 0 : 1);
        pipeline->m_outputLatitudeAxis = axis;
    }
    return pipeline;
}

bool BConversionPipeline::Apply(Step const& step, bool forward, double& x, double& y)
{
    switch (step.kind)
    {
    case Step::kSwap:
    {
        // Both inputs are copied first, because writing x would otherwise spoil the value y is
        // taken from.
        double const in[2] = {x, y};
        if (forward)
        {
            x = step.sign[0] * in[step.source[0]];
            y = step.sign[1] * in[step.source[1]];
        }
        else
        {
            double out[2];
            // Puts each value back where the forward swap fetched it; a sign of 1 or -1 undoes
            // itself. With "2,-1", (10, 20) goes forward to (20, -10) and comes back as (10, 20).
            out[step.source[0]] = step.sign[0] * in[0];
            out[step.source[1]] = step.sign[1] * in[1];
            x = out[0];
            y = out[1];
        }
        return true;
    }
    case Step::kScale:
        if (forward)
        {
            x *= step.factor;
            y *= step.factor;
        }
        else
        {
            x /= step.factor;
            y /= step.factor;
        }
        return true;
    case Step::kProject:
        return forward ? step.projection->Forward(x, y) : step.projection->Inverse(x, y);
    }
    return false;
}

bool BConversionPipeline::Forward(double& x, double& y) const
{
    for (Step const& step : m_steps)
        if (!Apply(step, !step.inverse, x, y))
            return false;
    // Steps do not check for infinities or NaN themselves, so one that got through a scaling or a
    // swap is caught here.
    return std::isfinite(x) && std::isfinite(y);
}

bool BConversionPipeline::Inverse(double& x, double& y) const
{
    // The last step applied is the first to be undone, and a step marked inverse is undone by
    // running it forward.
    for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step)
        if (!Apply(*step, step->inverse, x, y))
            return false;
    return std::isfinite(x) && std::isfinite(y);
}

} // namespace GeoTransform
