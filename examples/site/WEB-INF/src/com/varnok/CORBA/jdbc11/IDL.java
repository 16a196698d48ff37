package com.varnok.CORBA.jdbc11;

/** Conversions from Java types to component types. */
public final class IDL {
    private IDL() {
    }

    public static BCD.Decimal getDecimal(java.math.BigDecimal value) {
        return new BCD.Decimal(value);
    }
}
