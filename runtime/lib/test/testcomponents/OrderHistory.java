package testcomponents;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/** A component whose rows a grid reads: seven past orders, as maps from column to value. */
public class OrderHistory {
    public List<Map<String, Object>> getOrders() {
        List<Map<String, Object>> orders = new ArrayList<>();
        for (int i = 1; i <= 7; i++) {
            Map<String, Object> order = new LinkedHashMap<>();
            order.put("ORDER", "A-" + i);
            order.put("TOTAL", i * 10);
            orders.add(order);
        }
        return orders;
    }
}
