package Shop;

/** Narrows a remote reference to IOrderService, as an IDL compiler's helper class does. */
public final class IOrderServiceHelper {
    private IOrderServiceHelper() {
    }

    public static IOrderService narrow(org.omg.CORBA.Object object) {
        return (IOrderService) object;
    }
}
