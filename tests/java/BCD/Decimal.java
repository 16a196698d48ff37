package BCD;

/** The decimal type of component interfaces. */
public final class Decimal {
}
