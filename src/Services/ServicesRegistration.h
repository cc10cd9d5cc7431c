// Registration of the services' component types with the field registry.
#pragma once

void RegisterServicesTypes();
