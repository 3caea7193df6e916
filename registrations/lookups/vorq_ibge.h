/*
 * Declares a lookup that asks the page by code or by name and keeps the municipalities found until
 * the next search.
 */
#pragma once
// Municipality codes from the statistics institute's municipality page.
#include "registrations/lookups/vorq_http.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace vorq {

// Raised for a missing search argument. A failed request comes as EVorqHTTPException, so catching
// EVorqConsultaException covers both.
class EVorqIBGEException : public EVorqConsultaException {
public:
    using EVorqConsultaException::EVorqConsultaException;
};

struct TVorqIBGECidade {
    int fCodUF = 0;
    QString fUF;
    int fCodMunicio = 0;
    QString fMunicipio;
    double fArea = 0;
};

using TVorqIBGECidades = std::vector<TVorqIBGECidade>;

class TVorqIBGE : public TVorqHTTP {
public:
    // Returns the number of municipalities found.
    int BuscarPorCodigo(int ACodigo);
    int BuscarPorNome(const QString& ACidade, const QString& AUF = {}, bool Exata = false,
                      bool ComparacaoCaseSensitive = false);

    // The reference is to the object's own list, which the next search empties and refills.
    const TVorqIBGECidades& Cidades() const { return fCidades; }
    std::function<void(TVorqIBGE&)> OnBuscaEfetuada;

    static constexpr const char* Caminho = "/home/geociencias/areaterritorial/area.php";

private:
    void ProcessarResposta();
    TVorqIBGECidades fCidades;
};

} // namespace vorq
