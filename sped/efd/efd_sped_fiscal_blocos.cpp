// The one place that knows every block writer: the component's public constructor creates them.
#include "sped/efd/efd_bloco_0.h"
#include "sped/efd/efd_bloco_1.h"
#include "sped/efd/efd_bloco_9.h"
#include "sped/efd/efd_bloco_c.h"
#include "sped/efd/efd_bloco_d.h"
#include "sped/efd/efd_bloco_e.h"
#include "sped/efd/efd_bloco_g.h"
#include "sped/efd/efd_bloco_h.h"
#include "sped/efd/efd_bloco_k.h"
#include "sped/efd/efd_sped_fiscal.h"

TVorqSPEDFiscal::TVorqSPEDFiscal(TVorqComponent* AOwner) : TVorqComponent(AOwner)
{
    TBlocosEFD blocos;
    auto bloco0 = std::make_unique<TBloco_0>();
    // Set before Monta, which hands FBloco_0 to the other blocks. The pointer stays valid after
    // the move, since only the ownership passes to the array.
    FBloco_0 = bloco0.get();
    blocos[Indice0] = std::move(bloco0);
    // The component is passed while still half built: FBlocos is empty and no setting has been
    // applied, so TBloco_C's constructor must not rely on either.
    auto blocoC = std::make_unique<TBloco_C>(this);
    FBloco_C = blocoC.get();
    blocos[IndiceC] = std::move(blocoC);
    blocos[IndiceD] = std::make_unique<TBloco_D>();
    blocos[IndiceE] = std::make_unique<TBloco_E>();
    blocos[IndiceG] = std::make_unique<TBloco_G>();
    blocos[IndiceH] = std::make_unique<TBloco_H>();
    blocos[IndiceK] = std::make_unique<TBloco_K>();
    // Takes the ownership of all the writers; from here on they are reached through FBlocos.
    Monta(std::move(blocos));

    // Owned as components: freed with the component.
    FEventsBloco_0 = new TEventsBloco_0(this);
    FChecksBloco_C = new TChecksBloco_C(this);
    FEventsBloco_C = new TEventsBloco_C(this);
    FEventsBloco_D = new TEventsBloco_D(this);
    FEventsBloco_E = new TEventsBloco_E(this);
}
