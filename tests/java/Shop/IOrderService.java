package Shop;

/** Remote interface of the order service component of the example shop page. */
public interface IOrderService extends org.omg.CORBA.Object {
}
