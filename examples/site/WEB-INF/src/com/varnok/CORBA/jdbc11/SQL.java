package com.varnok.CORBA.jdbc11;

/** Conversions from component types to Java types. */
public final class SQL {
    private SQL() {
    }

    public static java.math.BigDecimal getBigDecimal(BCD.Decimal value) {
        return value.toBigDecimal();
    }
}
