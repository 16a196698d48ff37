package BCD;

import java.io.Serializable;
import java.math.BigDecimal;

/** The decimal type of component interfaces: a decimal number as the component passes it. */
public final class Decimal implements Serializable {
    private static final long serialVersionUID = 1L;

    private final BigDecimal value;

    public Decimal(BigDecimal value) {
        this.value = value;
    }

    public BigDecimal toBigDecimal() {
        return value;
    }
}
