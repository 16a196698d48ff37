package Orders;

/** Narrows a remote reference to CustomerAccount, as an IDL compiler's helper class does. */
public final class CustomerAccountHelper {
    private CustomerAccountHelper() {
    }

    public static CustomerAccount narrow(org.omg.CORBA.Object object) {
        return (CustomerAccount) object;
    }
}
