#include "core/Axonometry.h"

#include "core/SineCosine.h"

namespace
{

using axonometry::LinearForm;

// The unit vector from the origin towards the viewer.
Point3D ViewingDirection(double theta, double phi)
{
    const Extended cosPhi = Cosine(phi);
    return {Store(Cosine(theta) * cosPhi), Store(Sine(theta) * cosPhi), Store(Sine(phi))};
}

double Reciprocal(double x)
{
    return Store(Divide(1, x));
}

// The operations run in a fixed order: Dot, Norm of p, first division, Norm of q,
// second division; only the final quotient is stored.
double CosineOfAngle(const Point3D &p, const Point3D &q)
{
    const double dot = Dot(p, q);
    const double normP = Norm(p);
    const Extended partial = Divide(dot, normP);
    const double normQ = Norm(q);
    return Store(Divide(partial, normQ));
}

// The cosine of the angle at `apex` between the directions to `a` and to `b`.
double CosineAt(const Point3D &apex, const Point3D &a, const Point3D &b)
{
    const Point3D toA = VecDiff(apex, a);
    const Point3D toB = VecDiff(apex, b);
    return CosineOfAngle(toA, toB);
}

// sin of the angle whose cosine is given, times a factor.
double SineTimes(double cosine, Extended factor)
{
    return Store(SquareRoot(1 - static_cast<Extended>(cosine) * cosine) * factor);
}

// Exchanges the coefficients of world x and world y and negates the new ones of x.
void QuarterTurn(ProjectionCoefficients &m)
{
    const double oldAxo11 = m.Axo11;
    const double oldAxo21 = m.Axo21;
    m.Axo11 = -m.Axo12;
    m.Axo21 = -m.Axo22;
    m.Axo12 = oldAxo11;
    m.Axo22 = oldAxo21;
}

// Decided on the unreduced angle: from 270 on a mirror, between 90 and 270 as
// many quarter turns as the reduction took off.
void RestoreQuadrant(ProjectionCoefficients &m, double alpha)
{
    if (alpha <= 90)
        return;
    if (alpha >= 270) {
        m.Axo11 = -m.Axo11;
        m.Axo22 = -m.Axo22;
        return;
    }
    double k = alpha;
    do {
        k -= 90;
        QuarterTurn(m);
    } while (k > 90);
}

} // namespace

double ReduceHorizontalAngle(double alpha)
{
    double h = alpha;
    if (h > 90)
        h = Store(static_cast<Extended>(h) - 90);
    if (h > 90)
        h = Store(static_cast<Extended>(h) - 90);
    return h;
}

double DegreesToRadians(double degrees)
{
    return Store(static_cast<Extended>(degrees) * kExtendedPi * kExtendedOneOver180);
}

Point3D VecDiff(const Point3D &p, const Point3D &q)
{
    return {Store(static_cast<Extended>(q.x) - p.x), Store(static_cast<Extended>(q.y) - p.y),
            Store(static_cast<Extended>(q.z) - p.z)};
}

double Dot(const Point3D &p, const Point3D &q)
{
    return LinearForm(p.x, p.y, p.z, q);
}

double Norm(const Point3D &p)
{
    const Extended xy = static_cast<Extended>(p.x) * p.x + static_cast<Extended>(p.y) * p.y;
    return Store(SquareRoot(xy + static_cast<Extended>(p.z) * p.z));
}

void ComputeProjectionCoefficients(ProjectionCoefficients &m, double alpha, double beta)
{
    const double theta = DegreesToRadians(ReduceHorizontalAngle(alpha));
    const double phi = DegreesToRadians(beta);
    const Point3D d = ViewingDirection(theta, phi);

    // The plane through d perpendicular to it meets the axes where X . d = 1.
    const Point3D ix{Reciprocal(d.x), 0, 0};
    const Point3D iy{0, Reciprocal(d.y), 0};
    const Point3D iz{0, 0, Reciprocal(d.z)};
    const Point3D origin{};

    const double c1 = CosineAt(d, ix, iz);
    const double c2 = CosineAt(d, iy, iz);
    const double c3 = CosineAt(ix, origin, d);
    const double c4 = CosineAt(iy, origin, d);

    m.Axo11 = SineTimes(c1, -static_cast<Extended>(c3));
    m.Axo21 = Store(static_cast<Extended>(c3) * c1);
    m.Axo12 = SineTimes(c2, c4);
    m.Axo22 = Store(static_cast<Extended>(c4) * c2);
    m.Axo13 = 0;
    m.Axo23 = Store(Cosine(phi));

    RestoreQuadrant(m, alpha);
}
