package Bind;

/** Narrows a remote reference to Values, as an IDL compiler's helper class does. */
public final class ValuesHelper {
    private ValuesHelper() {
    }

    public static Values narrow(org.omg.CORBA.Object object) {
        return (Values) object;
    }
}
