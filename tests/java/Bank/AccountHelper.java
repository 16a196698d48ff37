package Bank;

/** Narrows a remote reference to Account, as an IDL compiler's helper class does. */
public final class AccountHelper {
    private AccountHelper() {
    }

    public static Account narrow(org.omg.CORBA.Object object) {
        return (Account) object;
    }
}
