package Bank;

/** Narrows a remote reference to IAccount, as an IDL compiler's helper class does. */
public final class IAccountHelper {
    private IAccountHelper() {
    }

    public static IAccount narrow(org.omg.CORBA.Object object) {
        return (IAccount) object;
    }
}
