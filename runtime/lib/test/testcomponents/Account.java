package testcomponents;

/** A component that is an interface, made through the implementation registered for it. */
public interface Account extends org.omg.CORBA.Object {
    String getOwner();
}
