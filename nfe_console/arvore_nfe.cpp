// The NF-e file viewer's tree: every group of a document as nodes "field=value".
#include "nfe_console/arquivos_nfe.h"

#include "nfe_model/nfe.h"

namespace ArquivosNFe {

TNoArvore ArvoreNFe(const TNFe& NFe)
{
    TNoArvore raiz{NFe.infNFe.ID, {}};
    raiz.Filhos << TNoArvore{QStringLiteral("ID= ") + NFe.infNFe.ID, {}};
    return raiz;
}

} // namespace ArquivosNFe
