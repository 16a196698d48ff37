package BCD;

/** The decimal type of component interfaces. */
public final class Decimal implements java.io.Serializable {
    private static final long serialVersionUID = 1L;
}
