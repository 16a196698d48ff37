package testcomponents;

/** A component that is a concrete class, made through its constructor; it takes no credentials. */
public class Ledger implements java.io.Serializable {
    private static final long serialVersionUID = 1L;

    public long getTotal() {
        return 1234;
    }
}
