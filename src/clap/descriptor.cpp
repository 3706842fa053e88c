#include "clap/descriptor.h"

namespace orvane::clap {

Descriptor::Descriptor(const shell::OrvanePlugin& product)
    : id_(product.id()),
      name_(product.ui().name),
      vendor_(product.ui().vendor),
      version_(product.ui().version),
      features_(product.features().begin(), product.features().end()) {
  for (const auto& f : features_) feature_ptrs_.push_back(f.c_str());
  feature_ptrs_.push_back(nullptr);
  desc_ = {
      .clap_version = abi::CLAP_VERSION,
      .id = id_.c_str(),
      .name = name_.c_str(),
      .vendor = vendor_.c_str(),
      .url = "",
      .manual_url = "",
      .support_url = "",
      .version = version_.c_str(),
      .description = "",
      .features = feature_ptrs_.data(),
  };
}

}  // namespace orvane::clap
